#pragma once

#include "request.h"

// A class graded as one run (--class DIR): every folder directly under DIR a submission, found
// by its program's file (languages.h), built once, then held as `dots-check PROGRAM` holds one,
// each with every job of the run. Each folder gets DIR/NAME/dots-check/: report.txt, the build's
// messages where it failed, and the results that a later run takes as they are where nothing
// they depend on has changed; DIR gets class.csv and class.html. --only NAME grades that folder
// alone and writes no table; --merge writes the table and the page of what the folders hold.
// Returns 0 when every submission passed, 1 when one did not, 2 when the class's folder or a
// file cannot be read or written.
int grade_class(const request_t& request);
