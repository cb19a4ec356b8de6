#include "shell/ZRLiveNotificationCenter.h"
