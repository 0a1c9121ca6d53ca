/*
 * Adds the network classes to the registry that the caller passes in, one Register call per class,
 * so a further class needs both its include and its own line here.
 */
#include "net/register.h"

#include "net/async_http.h"
#include "net/byte_buffer.h"
#include "net/frame_resolver.h"
#include "net/http_request.h"
#include "net/network_manager.h"
#include "net/packet_stream.h"
#include "net/remote_log.h"
#include "net/remote_log_start.h"
#include "net/tcp_common.h"
#include "net/tcp_session.h"
#include "net/translation.h"
#include "script/binder.h"

namespace vantor {

void RegisterNetClasses(engine::ClassRegistry& r) {
    // The members that scripts see are listed elsewhere: PacketStream, for one, names them in the
    // Describe template of its header.
    script::Register<Zub::PacketStream>(r);
    script::Register<ByteBuffer>(r);
    script::Register<Zub::TCPCommon>(r);
    script::Register<Zub::BytesProtocolResolver>(r);
    script::Register<Zub::TCPSession>(r);
    script::Register<NetworkManager>(r);
    script::Register<HttpRequest>(r);
    script::Register<AsyncHttp>(r);
    script::Register<RemoteLog>(r);
    script::Register<RemoteLogStart>(r);
    script::Register<RemoteLogAutoConnect>(r);
    script::Register<Translation>(r);
    script::Register<TranslationLanguageNames>(r);
    script::Register<TranslationResp>(r);
}

}  // namespace vantor
