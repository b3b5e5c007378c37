#pragma once
// The rules that turn a picture's evidence into classification labels.
// Each label's confidence grows with evidence a reader can check: words read
// by OCR (receipt words, prices at line ends, captions), page layout, faces,
// flat colours and straight edges, a screen's pixel size without a camera's
// metadata.
#include "platform/image/labels/ImageLabels.h"
#include "platform/image/labels/PictureEvidence.h"

#include <string>
#include <vector>

namespace kelvo::platform::labels {

// True for the pixel size of a common monitor or phone screen (either way up).
bool isScreenSize(int width, int height);

// How much the picture looks like a captured screen, 0 to 1; known before OCR.
float screenshotConfidence(const PictureEvidence& evidence);
// Enough for the picture to be sorted as a screenshot.
bool isScreenCapture(const PictureEvidence& evidence);

// Whether a header bar could still make this picture a window capture: the
// bar is looked for only then, as it costs a pass over the top rows.
bool headerBarMayDecide(const PictureEvidence& evidence);

// The cheap tests that decide where OCR runs: a sheet of paper with ink on
// it (read a sample of its lines), or outlined white letters in the top or
// bottom band (read the bands).
bool mayBePage(const PictureEvidence& evidence);
bool mayBeCaptioned(const PictureEvidence& evidence);

// Enough lines of print were found on the sheet to call it a page.
bool isPage(const PictureEvidence& evidence);

// A word of three or more letters, read with confidence: real print, where
// texture read as text gives symbols, fragments and low confidences.
bool isConfidentWord(const RecognizedWord& word);

// The words read so far already make the picture a receipt or document as
// surely as more reading could: a receipt's words or prices, or a page of
// confident words.
bool isSettledPaper(const PictureEvidence& evidence);

// The caption words read so far already make the picture a meme.
bool isSettledMeme(const PictureEvidence& evidence);

// Faces found on the picture could still change how it is sorted: OCR read
// text enough for a meme's text test, and no other label has settled it.
bool facesMayDecide(const PictureEvidence& evidence);

// The labels, strongest first; none below 0.05.
std::vector<Classification> labelsFor(const PictureEvidence& evidence);

} // namespace kelvo::platform::labels
