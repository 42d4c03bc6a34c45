#include "platform/HtmlParser.h"

#include <gtest/gtest.h>
