#pragma once
// The module's two exceptions for exhausted memory. Code that allocates turns
// an allocation failure into Quorv_MemoryException where it happens, with its
// source position; the engine's frame entry point catches both and answers a
// result code to the host. Nothing in the module raises Quorv_VRAMException.

#include <exception>
#include <string>

namespace Quorv {

class Quorv_MemoryException : public std::exception {
public:
    explicit Quorv_MemoryException(std::string message) : fMessage(std::move(message)) {}
    const char* what() const noexcept override { return fMessage.c_str(); }

    std::string fMessage;
};

class Quorv_VRAMException : public std::exception {
public:
    explicit Quorv_VRAMException(std::string message) : fMessage(std::move(message)) {}
    const char* what() const noexcept override { return fMessage.c_str(); }

    std::string fMessage;
};

// "<line> in <file> issued an out of memory exception". The position is the
// source name as the allocation handler passes it, unchanged: the render
// engine's passes give the engine's own source name, other handlers their
// __FILE__. The module entry's description of the two exceptions speaks of
// the qualified function name in that place; the description of the engine
// exceptions themselves, which defines the message, and every raising
// pass's give the source name, so the source name holds.
std::string MemoryExceptionText(int line, const char* file);
// Throws Quorv_MemoryException with that text.
[[noreturn]] void RaiseMemoryException(int line, const char* file);

}  // namespace Quorv

// Runs `statement`; a std::bad_alloc inside it becomes Quorv_MemoryException
// carrying this line and file.
#define QUORV_CATCH_BAD_ALLOC(statement)                              \
    do {                                                              \
        try {                                                         \
            statement;                                                \
        } catch (const std::bad_alloc&) {                             \
            ::Quorv::RaiseMemoryException(__LINE__, __FILE__);        \
        }                                                             \
    } while (0)
