#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
    return runTests(argc, argv, TESTS_NEED_DISPLAY);
}
