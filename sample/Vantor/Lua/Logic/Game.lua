-- The game module: the host hands over through these functions.
require("Logic.UIManager")
Game = {}

local frames = 0

function Game.SetGameVersion(app, res) print("Game.SetGameVersion", app, res) end
function Game.SetVerify(flag) print("Game.SetVerify", flag) end
function Game.SetGamePlatform(platform) print("Game.SetGamePlatform", platform) end
function Game.SetGameConf(conf) print("Game.SetGameConf", conf) end

local function Find(form, path)
    local t = form.transform:Find(path)
    return t and t.sceneObject
end

local function ShowMain()
    local mgr = UIFormManager.Instance
    local canvas = mgr.InstanceRoot.sceneObject:GetComponent(Engine.Canvas)
    canvas.worldCamera = mgr.UICamera
    local main = UIManager.Open("MainForm", "First")
    local fan = Find(main, "Fan"):GetComponent(CircleLayout)
    fan:FillTransArrBySibling()
    fan:SetCircle()
    -- The marquee: the strip's slider runs from the right edge out of the left one.
    local slider = Find(main, "Marquee/Slider").transform
    local x = 690
    Engine.Update:Add(function(dt)
        x = x - 400 * dt
        if x < -300 then x = 690 end
        local p = slider.localPosition
        slider.localPosition = { x = x - 345, y = p.y, z = p.z }
    end)
    UIManager.Open("Toast", "Normal")
end

local blurred = nil

function Game.OnInitOK()
    print("Game.OnInitOK")
    ShowMain()
    Engine.Update:Add(function(dt, unscaledDt)
        frames = frames + 1
        if frames == 3 then
            print("three frames, dt " .. string.format("%.4f", dt))
        elseif frames == 8 then
            -- The capture is drawn when the interface camera renders this frame; the dialog shows it from the next.
            blurred = UIFormManager.Instance:CreateBlurredCurrentUITexture()
            UIManager.Close("Toast")
        elseif frames == 9 then
            local dialog = UIManager.Open("Dialog", "Top")
            Find(dialog, "Backdrop"):GetComponent(Engine.RawImage).texture = blurred
        end
    end)
end

function Game.OnBackPressed() print("Game.OnBackPressed") end
