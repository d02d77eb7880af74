// Everything of the Windows base layer in one include.
#pragma once

#include "win/types.h"
#include "win/errors.h"
#include "win/system.h"
#include "win/registry.h"
#include "win/oleauto.h"
#include "win/codepage.h"
#include "win/nls.h"
#include "win/mlang.h"
#include "win/systime.h"
