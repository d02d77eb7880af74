// Bitmap resources: the device-independent bitmap a ".bmp" file holds
// after its 14-byte file header.
#include "gdi_objects.h"

#include "afx/resdata.h"

#include <QByteArray>

#include <cstring>

// Loads a bitmap resource by putting back the file header that the resource lacks and giving the
// whole to Qt's BMP reader. The result is registered as a GDI object, and a missing, short or
// undecodable resource gives nullptr.
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    HRSRC resource = FindResourceA(hInstance, lpBitmapName, RT_BITMAP);
    if (resource == nullptr)
        return nullptr;
    const auto* dib = static_cast<const unsigned char*>(LockResource(LoadResource(hInstance, resource)));
    const DWORD size = SizeofResource(hInstance, resource);
    if (dib == nullptr || size < 40)
        return nullptr;
    // The bits start after the header and the colour table.
    const DWORD headerSize = (DWORD)(dib[0] | dib[1] << 8 | dib[2] << 16 | (DWORD)dib[3] << 24);
    const WORD bitCount = (WORD)(dib[14] | dib[15] << 8);
    DWORD colors = (DWORD)(dib[32] | dib[33] << 8 | dib[34] << 16 | (DWORD)dib[35] << 24);
    // Zero colours means a full table for up to 8 bits per pixel; deeper bitmaps then have none.
    if (colors == 0 && bitCount <= 8)
        colors = 1u << bitCount;
    // Counted from the start of the file: an 8-bit bitmap with a 40-byte header gives 14 + 40 +
    // 256 * 4 = 1078.
    const DWORD offset = 14 + headerSize + colors * 4;
    QByteArray file;
    file.append("BM", 2);
    const DWORD fileSize = 14 + size;
    const unsigned char fields[12] = {(unsigned char)fileSize,        (unsigned char)(fileSize >> 8),
                                      (unsigned char)(fileSize >> 16), (unsigned char)(fileSize >> 24),
                                      0, 0, 0, 0,
                                      (unsigned char)offset,          (unsigned char)(offset >> 8),
                                      (unsigned char)(offset >> 16),   (unsigned char)(offset >> 24)};
    file.append(reinterpret_cast<const char*>(fields), 12);
    file.append(reinterpret_cast<const char*>(dib), (qsizetype)size);
    QImage image;
    if (!image.loadFromData(file, "BMP"))
        return nullptr;
    auto* bitmap = new GdiBitmap;
    bitmap->image = image.convertToFormat(QImage::Format_RGB32);
    // Kept apart because the conversion to 32 bits loses the original depth.
    bitmap->monochrome = bitCount == 1;
    return static_cast<HBITMAP>(afxui::AddGdi(bitmap));
}
