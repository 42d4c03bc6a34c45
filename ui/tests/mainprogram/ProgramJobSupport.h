// What the tests of Vaultra.exe in its own process share: preferences under which the program
// shows and says nothing of its own, and the My Files ticks of the current job, saved as the
// folders page saves them.
#pragma once

#include "mfc/Afx.h"

#include <functional>
#include <string>
#include <vector>

class CSettings;
class HeldProgram;

// Ticks the folder in a shell tree filled from the desktop, as the folders page shows it, and
// saves the ticks into the current job's folder; false when the folder is not in the tree or the
// ticks were not saved.
bool SaveMyFilesTick(const std::string& folder);
// The same for several folders, ticked together.
bool SaveMyFilesTicks(const std::vector<std::string>& folders);

// Loads the preferences into settings and makes them those of a program that has run before,
// checks for no update, shows no report and plays no sound; the caller saves them.
void MakeQuietSettings(CSettings& settings);

// The first visible descendant of the window with the control id, NULL when none shows.
HWND FindDescendant(HWND hParent, int nID);

// The popup menu on the screen, NULL when none shows.
HWND FindPopupMenu();

// The visible top-level window that holds the control, NULL when none shows.
HWND FindWindowWith(int nID);

// The message box the window shows: a dialog it owns that holds a message text (pages have
// controls of that id too); NULL when none shows.
HWND FindMessageBoxOf(HWND hOwner);

// The window's text; empty when there is no window.
std::string WindowText(HWND hWnd);

// As ProgramRun::WaitUntil, for waits longer than one of its rounds.
bool WaitLong(const std::function<bool()>& condition, DWORD dwMs);

// Chooses the saved job from the home page's jobs menu in the program's main window, as a person
// does: the job runs at once, its own questions asked in the window.
void ChooseFromJobsMenu(HWND hMain, const std::string& job);

// The restore road in the program's main window hMain from the backup of the job the program was
// started on: the backup's contents, its folders with the drive ticked, restored below the folder;
// with nFileExists 0 to 2 the advanced settings' choice for files already there (keep, replace an
// older one, always replace) is clicked too. Ends once Restore Now in the confirmation took (the box is gone).
void StartRestoreBelow(HWND hMain, const std::string& job, const std::string& folder, int nFileExists = -1);

// Waits until the restore under way in the program's main window ends: the status line it shows
// then (it says the restore succeeded, or begins by saying that it ended with errors); a failed
// expectation when it does not end within a minute.
std::string WaitForRestoreEnd(HWND hMain);

// The program, started on the job's backup and held at a step (HeldProgram), restores it below
// the folder with files already there always replaced (StartRestoreBelow) until the restore
// reaches its hold.
void RestoreBelowUntilHeld(HeldProgram& run, const std::string& job, const std::string& folder, const std::string& hold);
