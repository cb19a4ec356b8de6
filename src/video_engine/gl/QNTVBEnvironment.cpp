/*
 * Holds the one process-wide set of frame rates, made at first use.
 */
#include "video_engine/gl/QNTVBEnvironment.h"

QNTVBEnvironment& QNTVBEnvironment::sharedInstance() {
    static QNTVBEnvironment environment;
    return environment;
}
