// The client tables each character screen reads. A table damaged at load is empty,
// which would blank part of the screen without a word: the screen tells the player
// which table failed and why, and goes on with what it has. Main thread only.
#pragma once

// The screens that read tables.
enum GLUETABLESCREEN {
  GLUE_TABLES_CHARACTER_LIST,
  GLUE_TABLES_CHARACTER_CREATE,
};

// The first load failure among the screen's tables (ClientDBLoadFailure's line), or
// null when they all loaded.
const char* GlueTableFailure(GLUETABLESCREEN screen);
// With a failure among the screen's tables: OPEN_STATUS_DIALOG("OKAY") with the
// screen and the failure's line.
void GlueReportTableFailure(GLUETABLESCREEN screen);
