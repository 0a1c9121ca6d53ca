/*
 * Checks how a literal address is told from a host name and how the host is taken out of a URL.
 */
#include <gtest/gtest.h>

#include "net/tcp_connector.h"

namespace {

using Zub::TCPConnector;

TEST(TCPConnector, AHostIsAnAddressOnlyWhenAllOfItParses) {
    EXPECT_TRUE(TCPConnector::CheckIsIP("127.0.0.1"));
    EXPECT_TRUE(TCPConnector::CheckIsIP("::1"));
    // Starts with a full IPv4 address, so a parser that stopped early would accept it.
    EXPECT_FALSE(TCPConnector::CheckIsIP("10.0.0.1.example.net"));
    EXPECT_FALSE(TCPConnector::CheckIsIP("game.example.com"));
    EXPECT_FALSE(TCPConnector::CheckIsIP("300.1.1.1"));
}

TEST(TCPConnector, HostNameOfAUrl) {
    EXPECT_EQ(TCPConnector::HostNameOf("http://game.example.com:8000/path"), "game.example.com");
    EXPECT_EQ(TCPConnector::HostNameOf("HTTPS://game.example.com/x"), "game.example.com");
    // Begins with the letters http but has no scheme separator, so nothing is cut off.
    EXPECT_EQ(TCPConnector::HostNameOf("httpgw.example.com"), "httpgw.example.com");
    EXPECT_EQ(TCPConnector::HostNameOf("game.example.com:8000"), "game.example.com");
    EXPECT_EQ(TCPConnector::HostNameOf(""), "");
}

}  // namespace
