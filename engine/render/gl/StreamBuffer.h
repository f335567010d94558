#pragma once

#include <cstddef>
#include <initializer_list>

#include "engine/render/gl/GlApi.h"

namespace Engine::Gl {

// A vertex array with one vertex buffer and one index buffer whose contents are replaced
// every frame. The GL objects are made once in Init; a frame bigger than the buffers so far
// reallocates their storage (the same objects), so it happens on the first frames of a scene
// and not again.
class StreamBuffer {
public:
    struct Attribute {
        GLuint location;
        GLint components;
        GLenum type;
        bool normalized;
        std::size_t offset;
    };

    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void Init(std::size_t vertexSize, std::initializer_list<Attribute> attributes);
    // Binds the vertex array and replaces the contents; leaves the vertex array bound.
    void Upload(const void* vertices, std::size_t vertexBytes, const void* indices,
                std::size_t indexBytes);
    // Replaces the vertices only: the indices stay as last uploaded.
    void UploadVertices(const void* vertices, std::size_t vertexBytes);
    void Bind() const { glBindVertexArray(vertexArray_); }

private:
    static void Fill(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity);

    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
};

}  // namespace Engine::Gl
