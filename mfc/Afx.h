// Common definitions of the MFC-like core: Win32 types, assertions and forward declarations.
// The core holds no window classes; those live in the window layer.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <stddef.h>
#include <stdarg.h>

#ifndef ASSERT
#ifdef NDEBUG
#define ASSERT(f) ((void)0)
#else
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailed(__FILE__, __LINE__))
#endif
#endif
#ifndef VERIFY
#ifdef NDEBUG
#define VERIFY(f) ((void)(f))
#else
#define VERIFY(f) ASSERT(f)
#endif
#endif

// A failed assertion writes the place to the debugger output and breaks into a debugger when one is attached.
void AfxAssertFailed(const char* file, int line);

class CString;
class CObject;
class CArchive;
class CFile;
class CException;
struct CRuntimeClass;

// Position in a list or map walk; NULL ends the walk.
struct __POSITION {};
typedef __POSITION* POSITION;

#define BEFORE_START_POSITION ((POSITION)-1L)

// Module-wide handles: the program's instance and the module that resources are loaded from.
HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE hInstance);
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hResource);
// The module a resource is looked up in: the resource module when it holds the resource, else the
// program itself (which may not hold it either).
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);

// Whether lpsz points to nLength readable characters (-1: readable up to its terminating zero).
// For pointers that arrive in message parameters from other threads.
BOOL AfxIsValidString(LPCSTR lpsz, int nLength = -1);
