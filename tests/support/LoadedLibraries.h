#pragma once

/// Whether Qt Multimedia has started its back end (loaded its plugin) in this process.
bool multimediaBackEndLoaded();
