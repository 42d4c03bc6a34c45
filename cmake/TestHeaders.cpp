// Compiles the test programs' precompiled headers (TestHeaders.h).
