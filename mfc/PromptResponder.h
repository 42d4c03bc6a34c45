// CPromptResponder: answers the program's questions in place of a person (the scripted mode of
// the prompt layer, used by tests).
#pragma once

#include "mfc/PromptQuestion.h"

class CPromptResponder
{
public:
    virtual ~CPromptResponder() = default;

    // Sets q.nAnswer and, where the question has them, q.paths or q.strReply; q.nAnswer comes in
    // holding the unattended answer. Called on the thread that asks, possibly on several threads at
    // once; must never wait for a person.
    virtual void Answer(CPromptQuestion& q) = 0;
    // The answer given cannot be one of q (a button the box does not have, paths the caller's buffer
    // cannot hold): the caller gets the unattended answer instead.
    virtual void Refused(const CPromptQuestion& q, LPCSTR lpszReason) = 0;
};
