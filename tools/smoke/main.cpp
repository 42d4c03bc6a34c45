// Prints what the platform looks like to the programs: code pages, drives and the time zone.
#include "mfc/String.h"
#include "mfc/Time.h"

#include <stdio.h>

int main()
{
    CString text;
    text.Format("Zelvo smoke program: ANSI code page %u, OEM code page %u", GetACP(), GetOEMCP());
    puts(text);
    for (const char* drive : {"C:\\", "R:\\", "S:\\", "Y:\\"}) {
        text.Format("  drive %s type %u", drive, GetDriveTypeA(drive));
        puts(text);
    }
    puts(CString("  now: ") + CTime::GetCurrentTime().Format("%m/%d/%Y %H:%M:%S"));
    return 0;
}
