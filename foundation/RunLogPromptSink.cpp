/*
 * Logs each question's description as plain text, percent signs included.
 */
#include "foundation/RunLogPromptSink.h"

#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"

void CRunLogPromptSink::Log(const CPromptQuestion& q)
{
    LogPrintf("%s", (LPCSTR)CPromptLayer::Describe(q));
}
