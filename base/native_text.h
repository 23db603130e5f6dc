// The program's own texts beyond ASCII (its Japanese texts), held in UTF-8 and in code page 932
// and shown in the form of the ANSI code page in force: UTF-8 on Linux and under the Windows
// programs' manifest, 932 on a Windows that does not honour the manifest. Each floor writes them
// once, in UTF-8, in a file of texts that the build compiles twice: as written, and from a copy
// converted to code page 932 (morvane_native_texts in cmake/native_texts.cmake).
#pragma once

#ifdef NATIVE_TEXT_CP932
#define NATIVE_TEXT_FORM(name) name##_CP932
#else
#define NATIVE_TEXT_FORM(name) name##_UTF8
#endif

// In a header: the text called name, in both forms.
#define NATIVE_TEXT_DECLARE(name)  \
  extern const char name##_UTF8[]; \
  extern const char name##_CP932[]

// In a file of texts: the text called name, in the form being compiled.
#define NATIVE_TEXT_DEFINE(name, text) const char NATIVE_TEXT_FORM(name)[] = text

// The form of the text called name for the ANSI code page in force.
#define NATIVE_TEXT(name) NativeTextChoose(name##_UTF8, name##_CP932)

// cp932 when the ANSI code page is 932, otherwise utf8. Never reports.
const char* NativeTextChoose(const char* utf8, const char* cp932);
