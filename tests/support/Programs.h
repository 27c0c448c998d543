#pragma once

#include <initializer_list>

namespace QuillonGL::Testing
{

// Builds the program of each shader pair "<stem>.vs"/"<stem>.fs" and expects it to link without a word on
// standard output.
void ExpectProgramsBuildSilently(std::initializer_list<const char*> stems);

} // namespace QuillonGL::Testing
