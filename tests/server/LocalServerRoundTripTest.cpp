#include <gtest/gtest.h>

#include <thread>

#include "GameService.h"
#include "ServerLoop.h"
#include "core/CCString.h"
#include "game/data/DataTestSupport.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/framework/net/StageTestSupport.h"
#include "protocol/ProtocolQueryResFile.h"
#include "protocol/ProtocolQueryResListFile.h"
#include "wire/LoopbackSocket.h"

namespace {

// The client's socket, pump and main layer against the local server's loop on a thread.
class LocalServerRoundTripTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        const int fd = LoopbackSocket::listen(0, 4, 0, &m_port);
        ASSERT_GE(fd, 0);
        m_listenFd = fd;
        m_loop = std::make_unique<ServerLoop>(m_service, std::vector<int>{fd});
        m_thread = std::thread([this] { m_loop->run(); });
        MISocket* socket = MISocket::sharedSocket();
        socket->connect("127.0.0.1", m_port, false);
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
        log.clear();
    }

    void TearDown() override
    {
        StageTest::TearDown();
        if (m_loop) {
            m_loop->stop();
            m_thread.join();
        }
        if (m_listenFd >= 0) ::close(m_listenFd);
    }

    bool exchange(MIProtocol* request, const std::string& line)
    {
        MI::sharedMI()->sendProtocol(request, false);
        return eventually([&] {
            pumpOnce();
            for (const std::string& entry : log) {
                if (entry == line) return true;
            }
            return false;
        });
    }

    std::string writable() const { return bundle.home.file("data/brennmar/"); }

    SampleBundle bundle;
    CapturedLog quiet;
    GameService m_service{ResourceList::scan(BRENNMAR_SAMPLE_RESOURCES, {}), {}, [] { return 7u; }};

private:
    int m_port = 0;
    int m_listenFd = -1;
    std::unique_ptr<ServerLoop> m_loop;
    std::thread m_thread;
};

}  // namespace

TEST_F(LocalServerRoundTripTest, UpdateBringsTheListAndAFileIntoTheWritableFolder)
{
    ASSERT_TRUE(exchange(new ProtocolQueryResListFile(), "reply 30001 failed"));
    EXPECT_EQ(TemporaryFolder::read(writable() + "res_list.xml"), m_service.resources().listDocument());

    const std::vector<ResourceList::File>& files = m_service.resources().files();
    int32_t index = 0;
    while (files[static_cast<size_t>(index)].path != "cn/stringsRes.xml") ++index;
    auto* file = new ProtocolQueryResFile();
    file->setFileIndex(index);
    CCString* path = new CCString("cn/stringsRes.xml");
    file->setFilePath(path);
    path->release();
    ASSERT_TRUE(exchange(file, "reply 30002"));
    EXPECT_EQ(TemporaryFolder::read(writable() + "cn/stringsRes.xml"),
              SampleBundle::sampleFile("cn/stringsRes.xml"));

    // The list held now is the server's: asking again finds it current.
    log.clear();
    ASSERT_TRUE(exchange(new ProtocolQueryResListFile(), "reply 30001"));
}
