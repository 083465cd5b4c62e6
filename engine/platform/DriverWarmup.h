#pragma once
// Engine platform: loads the GL driver's libraries on a worker while SDL's video starts.
// Starting the driver is most of a launch, and a large part of that is linking the libraries it
// asks for (a software driver brings a whole compiler). Their names come from the last launch,
// so nothing here knows a driver: a missing or stale list only loses the head start.

#include <string>
#include <vector>

struct LoadedLibrary {
    // The file name, without its folder.
    std::string name;
    // The names it asked the dynamic linker for.
    std::vector<std::string> needed;
};

// The libraries in the process, in load order; the program itself is not among them.
std::vector<LoadedLibrary> LoadedLibraries();

// A plain library file name, which the dynamic linker looks up in its own folders: never a path.
bool IsPlainLibraryName(const std::string& name);

// One name a line; anything that is not a plain library name is skipped, and so are repeats.
std::vector<std::string> ParseDriverLibraryList(const std::string& text);
std::string FormatDriverLibraryList(const std::vector<std::string>& names);

// What came in since `before` and was asked for by name by another library that came in since:
// the driver's own libraries, in load order. The driver itself is found by path, not by name.
std::vector<std::string> DriverLibraries(const std::vector<LoadedLibrary>& now,
                                         const std::vector<std::string>& before);

// Notes the libraries loaded so far, then loads the ones in the list file on a worker; no worker
// when the file is missing or names nothing.
void StartDriverWarmup(const std::string& listPath);
// Joins the worker. Nothing may fork while it runs: a child could inherit a lock it holds.
void FinishDriverWarmup();
// Once the driver is up: writes the libraries it brought for the next launch, when they differ
// from the list read.
void RecordDriverLibraries(const std::string& listPath);
