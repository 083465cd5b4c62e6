#pragma once

// For the child side of a test's fork, before exec: the child is killed when the test process
// ends (a test stopped by ctest's timeout leaves no X server or game running), and it keeps no
// descriptor of the test runner's besides standard input, output and error and keepFd.
void DetachTestChild(int keepFd = -1);
