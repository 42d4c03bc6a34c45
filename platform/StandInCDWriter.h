// CStandInCDWriter: the stand-in of the CD writer control (CCDWriterXP's control): its DISPIDs,
// argument types and events. It has no erase of its own.
#pragma once

#include "platform/StandInWriterControl.h"

class CStandInCDWriter : public CStandInWriterControl
{
public:
    // The control factory's creation function.
    static HRESULT Create(const AFX_CONTROL_CREATE& create, HWND* phWnd, IDispatch** ppDispatch);

protected:
    void Fire(const CStandInEvent& event) override;

private:
    CStandInCDWriter();
    ~CStandInCDWriter() override = default;
};
