-- The game module: the host hands over through these functions.
Game = {}

local frames = 0

function Game.SetGameVersion(app, res) print("Game.SetGameVersion", app, res) end
function Game.SetVerify(flag) print("Game.SetVerify", flag) end
function Game.SetGamePlatform(platform) print("Game.SetGamePlatform", platform) end
function Game.SetGameConf(conf) print("Game.SetGameConf", conf) end

function Game.OnInitOK()
    print("Game.OnInitOK")
    local play = Engine.SceneObject.Find("Hud/Play")
    if play then
        play:GetComponent(Engine.Button).onClick:Add(function() print("Play pressed") end)
    end
    Engine.Update:Add(function(dt, unscaledDt)
        frames = frames + 1
        if frames == 3 then
            print("three frames, dt " .. string.format("%.4f", dt))
        end
    end)
end

function Game.OnBackPressed() print("Game.OnBackPressed") end
