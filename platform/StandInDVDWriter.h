// CStandInDVDWriter: the stand-in of the DVD writer control (CDVDWriterPro's control): its
// DISPIDs, argument types and events.
#pragma once

#include "platform/StandInWriterControl.h"

class CStandInDVDWriter : public CStandInWriterControl
{
public:
    // The control factory's creation function.
    static HRESULT Create(const AFX_CONTROL_CREATE& create, HWND* phWnd, IDispatch** ppDispatch);

protected:
    void Fire(const CStandInEvent& event) override;

private:
    CStandInDVDWriter();
    ~CStandInDVDWriter() override = default;
};
