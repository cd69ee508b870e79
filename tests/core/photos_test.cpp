#include "core/photos.h"

#include <gtest/gtest.h>
