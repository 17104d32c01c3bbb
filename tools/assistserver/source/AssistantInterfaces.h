// The assistant server's boundary with the host: the two interfaces the
// export hands out and the four plain interfaces that cross for requests.
// Slot orders are fixed; the host implements the listener and data sender.
#pragma once

#include <cstddef>
#include <cstdint>

#include "IYDUnknown.h"
#include "YDTypes.h"

class QCoreApplication;

namespace YardlowAssistant::Server {

inline constexpr YDIID kIID_IServer = YDIID::FromString("{881FAF4F-4FDE-4BE0-94C4-1804FDB8C2C7}");
inline constexpr YDIID kIID_IServerApp = YDIID::FromString("{3AC73AED-7E8B-443E-BB8E-044508435634}");

class IDataIO;
class IMessage;

// Implemented by the host. The first slot is the host's (never called here).
class IMessageListener {
 public:
  virtual ~IMessageListener() = default;
  virtual void OnMessage(IMessage* message) = 0;
};

class IDataSender {
 public:
  virtual ~IDataSender() = default;
  virtual void SendData(IDataIO* device, int32_t tag) = 0;
};

class IMessage {
 public:
  virtual ~IMessage() = default;
  virtual bool GetRequest(void* buffer, size_t* length) = 0;
  virtual void* GetContext() = 0;
  virtual bool SetReply(const char* text, int32_t length) = 0;
  virtual bool SetDataSender(IDataSender* sender, int32_t tag) = 0;
};

class IDataIO {
 public:
  virtual ~IDataIO() = default;
  virtual bool atEnd() = 0;
  virtual int64_t bytesAvailable() = 0;
  virtual int64_t bytesToWrite() = 0;
  virtual bool canReadLine() = 0;
  virtual bool getChar(char* c) = 0;
  virtual bool isOpen() = 0;
  virtual bool isReadable() = 0;
  virtual bool isSequential() = 0;
  virtual bool isWritable() = 0;
  virtual int64_t peek(char* data, int64_t maxSize) = 0;
  virtual int64_t pos() = 0;
  virtual bool putChar(char c) = 0;
  virtual int64_t read(char* data, int64_t maxSize) = 0;
  virtual int64_t readLine(char* data, int64_t maxSize) = 0;
  virtual bool reset() = 0;
  virtual bool seek(int64_t position) = 0;
  virtual bool seekByte(uint8_t position) = 0;
  virtual int64_t size() = 0;
  virtual void ungetChar(char c) = 0;
  virtual bool waitForBytesWritten(int32_t milliseconds) = 0;
  virtual bool waitForReadyRead(int32_t milliseconds) = 0;
  virtual int64_t write(const char* text) = 0;
  virtual int64_t write(const char* data, int64_t size) = 0;
};

class IServer : public IYDUnknown {
 public:
  virtual bool IsRunning() = 0;
  virtual int32_t Start(int32_t port) = 0;
  virtual bool Stop() = 0;
  virtual void AddListener(IMessageListener* listener) = 0;
  virtual int32_t RemoveListener(IMessageListener* listener) = 0;
  virtual size_t GetAddresses(char* buffer, size_t length) = 0;
};

class IServerApp : public IYDUnknown {
 public:
  virtual void SetApplication(QCoreApplication* application) = 0;
  virtual void CreateApplication() = 0;
  virtual void Shutdown() = 0;
  virtual void ProcessEvents() = 0;
  virtual int32_t Exec() = 0;
};

}  // namespace YardlowAssistant::Server

extern "C" int32_t YardlowAssistantServer_YDQueryInterface(const YDIID* id, void** out);
