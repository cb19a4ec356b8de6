/*
 * Hands the arguments to runTests, after web_engine::prepare() when TESTS_NEED_WEB is set.
 */
#include "tests/support/TestMain.h"

#if TESTS_NEED_WEB
#include "share_settings/web/WebEngineStart.h"
#endif

int main(int argc, char** argv) {
#if TESTS_NEED_WEB
    web_engine::prepare();
    return runTests(argc, argv, TESTS_NEED_DISPLAY, web_engine::isKnownMessage);
#else
    return runTests(argc, argv, TESTS_NEED_DISPLAY);
#endif
}
