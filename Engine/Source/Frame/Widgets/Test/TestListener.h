// A listener object for the widget tests, built apart from the frames' input
// records (whose names the observers' event records share): each event it
// receives appends "L<id>;" to the script global `seen`.
#pragma once

class CObserver;

CObserver* TestListener_Create();
void TestListener_Destroy(CObserver* listener);
