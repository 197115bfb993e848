#include "platform/internet_library.h"
