-- The game-server connection: one TCP connection to the host and port of the game configuration. A frame is a
-- 16-bit big-endian length and a body that begins with a 16-bit message id; the host adds and takes off nothing
-- but the length, so the scripts write the whole frame.
Network = {}

local HELLO = 1

local net = nil

-- The host calls this at the hand-over, before the game configuration arrives.
function Network.Start()
    net = Engine.SceneObject.Find("GameManager"):GetComponent(NetworkManager)
    net.mConnectCompleteEvent:Add(function()
        print("Network: connected")
        Network.Send(HELLO, "hello from the sample")
    end)
    net.mConnectFailEvent:Add(function() print("Network: the game server cannot be reached") end)
    net.mDisconnectedCompleteEvent:Add(function() print("Network: disconnected") end)
    net.mReceiveEventCallback = function(packet)
        local id = packet:UInt16()
        print(string.format("Network: message %d: %s", id, packet:String(packet.Size - packet.Position)))
    end
end

-- Connects when the configuration names a game server; a game without one plays offline.
function Network.Connect(host, port)
    if net and host and host ~= "" and (tonumber(port) or 0) > 0 then net:Connect(host, tonumber(port)) end
end

function Network.Send(id, text)
    local p = Zub.PacketStream(4 + #text)
    p:WriteInt16(2 + #text)
    p:WriteUInt16(id)
    p:WriteBuffer(text)
    net:Send(p)
end

function Network.Unload()
    if net then net:Disconnect() end
end

return Network
