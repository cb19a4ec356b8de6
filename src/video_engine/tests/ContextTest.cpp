#include "video_engine/gl/QNTVBGPUContext.h"

#include <gtest/gtest.h>

TEST(GpuContext, startsOnItsQueue) {
    bool ran = false;
    runSynchronouslyOnContextQueue([&] { ran = QNTVBGPUContext::sharedContextQueue().isCurrent(); });
    EXPECT_TRUE(ran);
}
