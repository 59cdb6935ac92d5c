/*
 * Defines the one locale index that the name code shares.
 */
#include "CurrentLocale.h"

int32_t g_currentLocale = LOCALE_ENUS;
