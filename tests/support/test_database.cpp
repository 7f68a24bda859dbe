#include "support/test_database.h"
