// CSummaryWindow: what the items' size workers need of the main window that shows the selection
// summary: whether sizing is held back now, and a refresh of the summary. The main dialog
// implements it; an item finds it through the application's main window.
#pragma once

class CSummaryWindow
{
public:
    virtual ~CSummaryWindow() = default;
    // 1 while no size worker may start.
    virtual int GetSizingState() const = 0;
    // Called on a size worker's thread: the window redraws the summary on its own thread.
    virtual void RefreshSummary() = 0;
};
