// How the window images reach the X server.
//
// Qt's xcb backing store shares the image's memory with the server by default. Before each
// paint that overlaps what it last sent, it then waits for a reply from the server (the
// server may still be reading that memory), and an animation repaints the same cells and
// lines of text in every frame: a round trip, two more wake-ups of this process and one of
// the server per frame. Sent through the connection, the few small rectangles of a frame
// cost less than that wait, and the server keeps its own copy for exposures.
#pragma once

// Chooses, before the application object exists, to send the images through the connection,
// unless the user chose: QT_XCB_NO_MITSHM=0 keeps the shared memory, any other value of it
// is left to Qt as it is.
void ChooseImageTransfer();
