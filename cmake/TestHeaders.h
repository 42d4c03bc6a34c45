// The headers most test files include, precompiled once for all the test programs. The definition
// before windows.h is the one the MFC layer's own header makes.
#define NOMINMAX
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>
