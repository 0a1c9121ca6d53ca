-- A long run of the sample's busiest paths: a form opened and closed, a bundle loaded, its object made and
-- destroyed and the bundle unloaded, and the game connection dropped and made again. It writes the resident memory,
-- in KiB, at SOAK_FIRST and at SOAK_LAST, to SOAK_OUT. Every 5,000 frames it collects all garbage, so that what is
-- measured is what stays alive, not how far the collector lets the heap grow.
local out, port, first, last = SOAK_OUT, SOAK_PORT, SOAK_FIRST, SOAK_LAST  -- set by the bench
local res = LuaHelper.GetResManager()
local net = LuaHelper.GetNetManager()
local frame, readings = 0, {}

local function ResidentKiB()
    local f = io.open("/proc/self/statm")
    local _, pages = f:read("*n", "*n")
    f:close()
    return pages * 4
end

local function Step()
    frame = frame + 1
    if frame % 40 == 0 then
        if UIManager.Get("Toast") then UIManager.Close("Toast") else UIManager.Open("Toast", "Normal") end
    end
    if frame % 25 == 0 then
        res:LoadPrefab("soak", { "Crate" }, function(objects)
            local o = Engine.Instantiate(objects[1])
            Engine.Destroy(o)
            res:UnloadAssetBundle("soak", true)
        end, frame % 50 == 0)
    end
    if frame % 200 == 0 then net:Connect("127.0.0.1", port) end
    if frame % 200 == 100 then net:Disconnect() end
    if frame % 5000 == 0 then collectgarbage() end
    if frame == first or frame == last then
        collectgarbage()
        readings[#readings + 1] = ResidentKiB()
        if frame == last then
            local f = io.open(out, "w")
            f:write(table.concat(readings, " "), "\n")
            f:close()
            Engine.Quit(0)
        end
    end
end

local onInit = Game.OnInitOK
function Game.OnInitOK()
    onInit()
    Engine.Update:Add(Step)
end
