// Precompiled for the test programs: the common set plus GoogleTest.
#pragma once

#include "cmake/pch/Common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
