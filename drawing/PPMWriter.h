// drawing/PPMWriter.h
//
// writePPM: the binary portable pixmap (P6) writer behind the canvas's PPM dump. It takes plain
// RGB bytes so that it knows nothing of the toolkit's pixel layout.
#pragma once

// Writes "P6\n<width> <height>\n255\n" and then width·height RGB byte triples, rows from top to
// bottom, as one FileReplacement. False, and the file as it was, when the size is not positive,
// rgb is null or the file cannot be written completely.
bool writePPM(const char* fileName, int width, int height, const unsigned char* rgb);
