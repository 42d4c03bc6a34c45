// The MSN pages' choice of a user: the MSN users dialog (365) listing the item's users, asked
// through the prompt layer (unattended runs and a cancel choose nobody).
#pragma once

class CMsnItem;
class CWnd;

// TRUE with the index of the user chosen; FALSE when the dialog was cancelled or nobody chosen.
bool ChooseMsnUser(CWnd* pOwner, const CMsnItem& item, int& nUser);
