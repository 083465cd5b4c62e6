/*
 * Decodes a JPEG held in memory to RGBA through libjpeg. DecodeJPEGLaidOut creates a JpegJob on
 * the heap and installs the error handlers; RunJpeg then connects the memory source, reads the
 * header, allocates the pixels and reads the rows. A library error jumps back into RunJpeg, which
 * returns false, so the decoder and the scratch row are released in one place whatever the
 * outcome.
 */
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "engine/graphics/ImageDecoder.h"
#include "engine/graphics/ImagePixels.h"

namespace {

constexpr size_t JpegChunk = 4096;

// Feeds the decoder from memory in chunks; past the end it supplies an end-of-image marker, so
// a truncated file ends cleanly with what it holds.
struct JpegMemorySource {
    // Has to stay the first member: the library hands back a pointer to it, which SourceFill casts
    // to the whole structure.
    jpeg_source_mgr pub;
    const uint8_t* data;
    size_t length;
    size_t position;
    JOCTET buffer[JpegChunk];
};

void SourceInit(j_decompress_ptr) {}
void SourceTerm(j_decompress_ptr) {}

// Copies the next chunk and moves position on: a 10000-byte file arrives as 4096, 4096 and 1808
// bytes. It returns TRUE even at the end, so the library never suspends to wait for more data.
boolean SourceFill(j_decompress_ptr cinfo) {
    JpegMemorySource* source = reinterpret_cast<JpegMemorySource*>(cinfo->src);
    size_t left = source->length - source->position;
    if (left == 0) {
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        source->pub.next_input_byte = source->buffer;
        source->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    size_t count = left < JpegChunk ? left : JpegChunk;
    std::memcpy(source->buffer, source->data + source->position, count);
    source->position += count;
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = count;
    return TRUE;
}

void SourceSkip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    size_t remaining = static_cast<size_t>(count);
    // Uses up whole chunks until the rest lies inside the current one. Skipping 5000 with 1000
    // bytes buffered leaves 4000, which fits the next full chunk. Past the end each fill still
    // supplies two bytes, so the loop ends.
    while (remaining > source->bytes_in_buffer) {
        remaining -= source->bytes_in_buffer;
        SourceFill(cinfo);
    }
    source->next_input_byte += remaining;
    source->bytes_in_buffer -= remaining;
}

// The library's errors end in longjmp back to the decoder, never in exit().
struct JpegErrors {
    // First member for the same reason as in JpegMemorySource: ErrorExit casts the library's err
    // pointer back to reach the jump buffer.
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// The library expects this handler not to return, so it must leave by the jump.
void ErrorExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}
// Keeps the library's messages off stderr.
void OutputMessage(j_common_ptr) {}

// Everything that must survive a longjmp lives here, outside the frame that calls setjmp.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    JpegMemorySource source;
    PixelBuffer out;
    JSAMPLE* row = nullptr;
    int width = 0;
    int height = 0;
    bool padToTexture = true;
};

void ReadScanlines(JpegJob& job) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    while (cinfo.output_scanline < cinfo.output_height) {
        // The library advances output_scanline with each row read, so the target is worked out
        // afresh. Using rowBytes steps over the padding on the right.
        uint8_t* target = job.out.pixels.get() + job.out.rowBytes * cinfo.output_scanline;
        if (cinfo.output_components == 4) {
            // The library writes RGBA with opaque alpha straight into the row.
            JSAMPROW rows[1] = {target};
            if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
            continue;
        }
        JSAMPROW rows[1] = {job.row};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
        // Widens three bytes to four: pixel 2 is read from bytes 6 to 8 and written to 8 to 11.
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            target[x * 4 + 0] = job.row[x * 3 + 0];
            target[x * 4 + 1] = job.row[x * 3 + 1];
            target[x * 4 + 2] = job.row[x * 3 + 2];
            target[x * 4 + 3] = 255;
        }
    }
}

bool StartDecompress(JpegJob& job) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
    // Comes before jpeg_start_decompress, which allocates working memory according to the image
    // size.
    if (!ImageSizeAcceptable(cinfo.image_width, cinfo.image_height)) return false;
    // Colour conversion to RGB exists for grey and YCbCr, not for four-channel files.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) return false;
#ifdef JCS_ALPHA_EXTENSIONS
    // libjpeg-turbo converts to RGBA itself, about a fifth faster than widening RGB rows here.
    cinfo.out_color_space = JCS_EXT_RGBA;
    if (!jpeg_start_decompress(&cinfo)) return false;
    // ReadScanlines picks its path by this number, and the row sizes depend on it.
    return cinfo.output_components == 4;
#else
    cinfo.out_color_space = JCS_RGB;
    if (!jpeg_start_decompress(&cinfo)) return false;
    return cinfo.output_components == 3;
#endif
}

void SetUpSource(JpegJob& job) {
    JpegMemorySource& source = job.source;
    source.pub.init_source = SourceInit;
    source.pub.fill_input_buffer = SourceFill;
    source.pub.skip_input_data = SourceSkip;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = SourceTerm;
    // An empty buffer makes the library call SourceFill for its first byte.
    source.pub.bytes_in_buffer = 0;
    source.pub.next_input_byte = nullptr;
    source.position = 0;
    job.cinfo.src = &source.pub;
}

// Returns false on any library error; job then holds what must be released.
bool RunJpeg(JpegJob& job) {
    // Set before the first library call, since creating the decoder can already raise an error.
    if (setjmp(job.errors.jump)) return false;
    jpeg_create_decompress(&job.cinfo);
    // Must follow jpeg_create_decompress, which clears the structure apart from err and would lose
    // the source.
    SetUpSource(job);
    if (!StartDecompress(job)) return false;
    int width = static_cast<int>(job.cinfo.output_width);
    int height = static_cast<int>(job.cinfo.output_height);
    if (!AllocatePixelBuffer(width, height, 4, job.padToTexture, job.out)) return false;
    if (job.cinfo.output_components == 3) {
        // Held by the job and not by a local, so that it can still be freed after a jump.
        job.row = new (std::nothrow) JSAMPLE[static_cast<size_t>(width) * 3];
        if (!job.row) return false;
    }
    ReadScanlines(job);
    jpeg_finish_decompress(&job.cinfo);
    job.width = width;
    job.height = height;
    return true;
}

std::unique_ptr<uint8_t[]> DecodeJPEGLaidOut(const uint8_t* bytes, size_t size, int& width, int& height,
                                             bool padToTexture) {
    width = height = 0;
    if (!HasJpegSignature(bytes, size)) return nullptr;
    // The parentheses zero the whole job, so jpeg_destroy_decompress finds no memory to release if
    // creation failed early.
    std::unique_ptr<JpegJob> job(new (std::nothrow) JpegJob());
    if (!job) return nullptr;
    job->padToTexture = padToTexture;
    // Has to be in place before RunJpeg, because even jpeg_create_decompress reports errors
    // through it.
    job->cinfo.err = jpeg_std_error(&job->errors.pub);
    job->errors.pub.error_exit = ErrorExit;
    job->errors.pub.output_message = OutputMessage;
    job->source.data = bytes;
    job->source.length = size;
    bool ok = RunJpeg(*job);
    // Runs after success and failure alike; row is null when no scratch row was needed, and
    // deleting null does nothing.
    jpeg_destroy_decompress(&job->cinfo);
    delete[] job->row;
    if (!ok) return nullptr;
    width = job->width;
    height = job->height;
    return std::move(job->out.pixels);
}

}  // namespace

std::unique_ptr<uint8_t[]> DecodeJPEG(const uint8_t* bytes, size_t size, int& width, int& height) {
    return DecodeJPEGLaidOut(bytes, size, width, height, true);
}

std::unique_ptr<uint8_t[]> DecodeJPEGImageSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    return DecodeJPEGLaidOut(bytes, size, width, height, false);
}
