// What the GDI the tests run on can do, asked of it directly: the Win32 layer and Windows differ
// where the format leaves the choice to the platform.
#pragma once

#include <vector>

// 1 when LiveGdiObjectCount follows the objects made and deleted. It always does with the Win32
// layer and on Windows; Wine's GetGuiResources counts nothing.
int GdiObjectsCounted();

// 1 when the platform's DIB sections take pictures of bitCount bits per pixel. Windows has no
// 2-bit DIB sections; the Win32 layer has.
int DibSectionsTake(int bitCount);

// Where DIB sections do not take the picture's bit count, the intake must refuse it with the
// CreateDIBSection message and leave the record empty: checks that on an empty record.
void ExpectDibSectionRefusal(const std::vector<unsigned char>& bmp);
