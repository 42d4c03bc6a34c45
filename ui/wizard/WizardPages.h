// What the pages of the main dialog share: the looks of their containers and caption panels, the
// one-shot targets and page switches of the container a page lives in, the main window's summary,
// the layout preference, and the help tips of their buttons. User-interface thread.
#pragma once

#include "classlib/GPropertiesPages.h"

class CCaptionPanel;
class CImageButton;

// How every page container of the main dialog is made: with both bar buttons, under one id.
const UINT kPagesStyle = GPAGES_BUTTONS1 | GPAGES_BUTTONS2;
const UINT kPagesId = 0xFFFF;
const COLORREF kPageButtonFace = 0x947061;
const COLORREF kPageButtonHot = 0xDBF7F7;
const COLORREF kPageBackground = 0xFFFFFF;
// Behind the nested containers and the main container's bar.
const COLORREF kNestedBackground = 0xC8C8C8;

// The container the page lives in (its parent window); NULL outside one.
CGPropertiesPages* GetPageContainer(CWnd* pPage);
// Arms the one-shot Next and Back targets of the page's container.
void SetPageTargets(CWnd* pPage, UINT nNext, UINT nBack);
// The one-shot targets of the pages that choose the data (data selection, folders, applications):
// Next to the backup settings and Back to the media page, or in the easy layout Next to the
// progress page and Back to the easy settings.
void SetDataPageTargets(CWnd* pPage);
// Posts WM_USER+4 with the template to the page's container: the switch happens once the
// current message is done, and only while the page current now is still current then (a road
// that went on in between, as an unattended run does at once, keeps its page).
void PostShowPage(CWnd* pPage, UINT nTemplate);
// The page of that template in the container of pPage; NULL when there is none.
CGPageDlg* FindSiblingPage(CWnd* pPage, UINT nTemplate);

// The applications page as the data selection page sees it: when the job holds no stored program
// selection, the page starts its list afresh.
class CProgramSelectionReset
{
public:
    virtual ~CProgramSelectionReset() = default;
    virtual void ResetProgramSelection() = 0;
};

// An owner-drawn button of a page showing the picture nImageID (a button to another page), with
// the hand cursor. FALSE when it cannot be made.
BOOL CreateJumpButton(CImageButton& button, CWnd* pPage, UINT nID, const RECT& rect, UINT nImageID);

// Whether the user chose the easy layout (preference Layout 1).
BOOL IsEasyLayout();
// Repaints the selection summary of the main window; nothing when the main window shows none.
void RefreshSummaryWindow();
// Saves the current job into its folder as the user leaves its settings, so that a later process,
// the schedule and the job's shortcut run it as it was made; an unattended run runs the stored
// job and saves nothing. With bTicks the ticks of the data pages go with it (only once those pages
// show this job's: on the easy road they come after its settings). A failure is only logged: the
// backup itself can still be made.
void SaveJobOfUser(BOOL bTicks);

// A nested container as the pages that host pages make it: over the page's frame control, the page
// buttons' colours, the grey background and its bar hidden. FALSE, with the run-log line, when it
// cannot be made.
BOOL CreateNestedPages(CGPropertiesPages& pages, CWnd* pPage, UINT nFrameID);
// Moves the window over the page's control nFrameID; nothing while either is missing.
void MoveOverControl(CWnd& wnd, CWnd* pPage, UINT nFrameID);

// The caption panel of a section of a page: over the frame control, in the pages' colours, with
// the caption string and the icon button that opens the section's help.
void SetupSectionPanel(CCaptionPanel& panel, CWnd* pPage, UINT nFrameID, UINT nTextID, UINT nButtonID);
// The panel and its button placed again over the frame control (after the page was resized).
void PlaceSectionPanel(CCaptionPanel& panel, CWnd* pPage, UINT nFrameID);

// The help tip of the page's button: the pane of the help-pane library (Helvar.dll in the program
// folder), 300 x 200 pixels at the button's top-left corner, until the user dismisses it.
void ShowHelpTip(CWnd* pPage, UINT nButtonID, LPCSTR pszPane);
