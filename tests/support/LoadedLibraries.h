#pragma once

/// Whether Qt Multimedia has started its back end (loaded its plugin) in this process.
bool multimediaBackEndLoaded();

/// Whether a library whose file name starts with the name ("libQt6Multimedia.so") is mapped in this process.
bool libraryMapped(const char* name);
