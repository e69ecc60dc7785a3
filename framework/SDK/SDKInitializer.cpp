#include "framework/SDK/SDKInitializer.h"
