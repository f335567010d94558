#include "engine/render/gl/StreamBuffer.h"

namespace Engine::Gl {

StreamBuffer::~StreamBuffer() {
    if (vertexArray_ != 0) {
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
    }
}

void StreamBuffer::Init(std::size_t vertexSize, std::initializer_list<Attribute> attributes) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                              static_cast<GLsizei>(vertexSize),
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
}

// The store is reallocated only to grow; otherwise the new contents go into the existing
// store. Orphaning it every frame instead (glBufferData with no data) makes Mesa's software
// driver allocate and clear a fresh store each time, which costs more than it saves.
void StreamBuffer::Fill(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity) {
    if (bytes > capacity) {
        capacity = bytes + bytes / 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

void StreamBuffer::Upload(const void* vertices, std::size_t vertexBytes, const void* indices,
                          std::size_t indexBytes) {
    UploadVertices(vertices, vertexBytes);
    Fill(GL_ELEMENT_ARRAY_BUFFER, indices, indexBytes, indexCapacity_);
}

void StreamBuffer::UploadVertices(const void* vertices, std::size_t vertexBytes) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    Fill(GL_ARRAY_BUFFER, vertices, vertexBytes, vertexCapacity_);
}

}  // namespace Engine::Gl
