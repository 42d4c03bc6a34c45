// Lenient parsing of the HTML our own pages are written in: elements, attributes, text and
// character entities. Comments and declarations are skipped; script and style contents are
// dropped, never run. Unclosed paragraphs, list items and table cells are closed where the next
// one starts; nesting deeper than a fixed limit is flattened.
#pragma once

#include "platform/HtmlNode.h"

#include <memory>

// The page as a tree under a root element "#document".
std::unique_ptr<CHtmlNode> ParseHtml(const char* pText, size_t nLength);
// Text with its character entities (&amp; &#65; &#x41; …) replaced by the characters.
CString DecodeHtmlEntities(const char* pText, size_t nLength);
