// Standard output checked to the end: a line that cannot be written, a full disk, a closed
// descriptor, fail the run and are said on standard error, rather than being lost in silence.
#pragma once

#include <string>

// Writes text to standard output; after a failed write nothing more is written, and the failure's
// reason is kept for StandardOutputFinish.
void StandardOutputWrite(const std::string& text);

// "cannot write standard output: REASON" for the write that just failed, after SystemReasonClear
// before it: the system's words for it (Windows' own, through the reporter, on Windows).
std::string StandardOutputFailureText();

// A write to standard output failed and was reported where it happened, as a file's failure:
// nothing more is written, and StandardOutputFinish does not say it again.
void StandardOutputFailed();

// At the end of the run: flushes standard output. Returns 1 when everything written reached it;
// otherwise says "cannot write standard output: REASON" on standard error and returns 0.
int StandardOutputFinish();
