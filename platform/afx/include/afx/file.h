#pragma once
#include "win/windows.h"
